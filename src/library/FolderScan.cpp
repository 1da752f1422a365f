/*
 * Builds a node's children from a directory listing. loadTopFolders empties the root first and
 * takes only plain folders. loadFolderItems appends to whatever children the node already has, so
 * it relies on its caller to clear them. Both let an existing Order.ini reorder the result last.
 */
#include "library/FolderScan.h"

#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "library/LibraryNode.h"
#include "library/OrderFile.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"

namespace {
// A listing may include "." and ".."; they never become nodes.
bool isListedFolder(const DirEntry& entry) {
    return isPlainFolder(entry) && entry.name != u"." && entry.name != u"..";
}

// Stable pass: every child of `kind` moves to the front, keeping its order among its kind.
void moveKindToFront(LibraryNode* node, NodeKind kind) {
    std::vector<LibraryNode*> ofKind;
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->kind() == kind)
            ofKind.push_back(node->child(i));
    node->moveToFront(ofKind);
}
} // namespace

void loadTopFolders(LibraryNode* root) {
    root->clearChildren();

    const QString folder = root->path();
    for (const DirEntry& entry : listFolder(folder))
        if (isListedFolder(entry))
            root->addChild(entry.name, folder + PathSeparator + entry.name, NodeKind::Folder);

    const QString orderPath = folder + PathSeparator + OrderFileName;
    if (fileExists(orderPath))
        applyOrderFile(root, orderPath, true);
}

bool addFileNode(LibraryNode* node, const QString& path) {
    const QString name = nodeName(path);
    const QString extension = extractExtension(name);
    if (sameText(extension, QStringLiteral(".TXT"))) {
        // The caption drops the last extension: "notes.txt" shows as "notes".
        node->addChild(name.left(name.lastIndexOf(u'.')), path, NodeKind::Text);
        return true;
    }
    if (pictureKindOf(name) != PictureKind::None) {
        node->addChild(name, path, NodeKind::Image);
        return true;
    }
    return false;
}

void loadFolderItems(LibraryNode* node) {
    const QString path = node->path() + PathSeparator;
    for (const DirEntry& entry : listFolder(node->path())) {
        if (entry.type == EntryType::Folder) {
            if (isListedFolder(entry))
                node->addChild(entry.name, path + entry.name, NodeKind::Folder);
            continue;
        }
        // Only what can be read is a snippet or a picture: a pipe or a device named like one
        // would hang whoever opens it.
        if (entry.type != EntryType::File)
            continue;
        addFileNode(node, path + entry.name);
    }
    // Texts go to the front first and folders in front of them after, giving folders, texts,
    // pictures; each kind keeps its listing order.
    moveKindToFront(node, NodeKind::Text);
    moveKindToFront(node, NodeKind::Folder);

    const QString orderPath = path + OrderFileName;
    if (fileExists(orderPath))
        applyOrderFile(node, orderPath);
}
