#pragma once

class PopupView;

// What screen readers (Orca, through AT-SPI) see of a popup: the view is a menu whose children
// are its cells, each with its caption as its name, its role (a menu item; a separator; the
// "空" of an empty folder as text) and its state (the cell under the pointer focused and
// selected, a command's check mark, a folder's submenu, a cell scrolled out of view
// off the screen). Installed once, before the first popup shows.
void installPopupAccessibility();

// The cell at `index` became the one under the pointer: a screen reader reads it.
void announceHotCell(PopupView* view, int index);
