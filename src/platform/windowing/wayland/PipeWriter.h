#pragma once

#include <QByteArray>

// Writes `data` to the pipe `fd` on a thread of its own and closes it: a receiver that reads a
// large picture slowly never holds up the event loop. A receiver that stops reading for several
// seconds, or closes its end, gets what was written so far.
void writeToPipeAndClose(int fd, QByteArray data);
