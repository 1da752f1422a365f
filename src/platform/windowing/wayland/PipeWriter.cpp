#include "platform/windowing/wayland/PipeWriter.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {
// How long a receiver may leave the pipe full before the rest is dropped.
constexpr int kStallMs = 5000;

void writeAll(int fd, const QByteArray& data) {
    // A receiver that closed its end raises SIGPIPE in the writing thread: block it here, so that
    // the write fails with EPIPE instead of ending the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.constData() + written, data.size() - written);
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, kStallMs) <= 0)
            return;
    }
}
} // namespace

void writeToPipeAndClose(int fd, QByteArray data) {
    std::thread([fd, data = std::move(data)] {
        writeAll(fd, data);
        close(fd);
    }).detach();
}
