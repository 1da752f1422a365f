/*
 * Runs copyFilesInto on a thread of its own and hands progress and the result back to the GUI
 * thread through queued calls on the task. Listing the copied entries and calling finished both
 * happen on the GUI thread. The destructor sets the stop flag and waits for the thread, so the
 * thread does not outlive the members it reads.
 */
#include "app/CopyInTask.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {
// Progress goes to the GUI thread at most this often.
constexpr qint64 kProgressEveryMs = 100;
} // namespace

CopyInTask::CopyInTask(QStringList sources, QString folderPath, QString beforeName,
                       std::function<void(qint64, qint64)> progressed,
                       std::function<void(const CopyInReport&)> finished)
    : sources_(std::move(sources)), folderPath_(std::move(folderPath)),
      beforeName_(std::move(beforeName)), progressed_(std::move(progressed)),
      finished_(std::move(finished)) {}

CopyInTask::~CopyInTask() {
    // The flag is set before waiting, so a copy under way stops after its current chunk instead of
    // running to the end.
    stop_ = true;
    if (thread_)
        thread_->wait();
}

void CopyInTask::start() {
    // The QPointer lets each queued call see whether the task was destroyed before the call ran.
    const QPointer<CopyInTask> self(this);
    thread_.reset(QThread::create([this, self] {
        QElapsedTimer sinceTold;
        sinceTold.start();
        CopyInControl control;
        control.stop = &stop_;
        control.progress = [&](qint64 copied, qint64 total) {
            // This runs on the copy thread. At most one report goes out per 100 ms, so the last
            // progress before the end may never be sent.
            if (sinceTold.elapsed() < kProgressEveryMs)
                return;
            sinceTold.restart();
            QMetaObject::invokeMethod(
                this,
                [self, copied, total] {
                    if (self && self->progressed_)
                        self->progressed_(copied, total);
                },
                Qt::QueuedConnection);
        };
        // The report is captured by value because this thread's stack is gone by the time the GUI
        // thread runs the call.
        CopyInReport report = copyFilesInto(sources_, folderPath_, control);
        QMetaObject::invokeMethod(
            this,
            [self, report]() mutable {
                if (!self)
                    return;
                // Order.ini on the GUI thread, where every other change to it is made.
                listCopiedEntries(self->folderPath_, self->beforeName_, report);
                if (self->finished_)
                    self->finished_(report);
            },
            Qt::QueuedConnection);
    }));
    thread_->start();
}
