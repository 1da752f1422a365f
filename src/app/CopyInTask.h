#pragma once

#include "library/CopyIn.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// One copy-in of dropped files, run on a thread of its own so that the bar and the popups
// stay responsive whatever is dropped. Progress and the end come back on the GUI thread;
// stop() ends the copy after the chunk being written, keeping the files copied before. The
// task stops and waits for its thread when it is destroyed (the program quits).
class CopyInTask : public QObject {
public:
    // `progressed(copied, total)` in bytes, now and then; `finished(report)` once, after
    // Order.ini lists what came in (in front of the entry named `beforeName`, or at the end).
    CopyInTask(QStringList sources, QString folderPath, QString beforeName,
               std::function<void(qint64, qint64)> progressed,
               std::function<void(const CopyInReport&)> finished);
    ~CopyInTask() override;

    void start();
    void stop() { stop_ = true; }
    const QString& folderPath() const { return folderPath_; }

private:
    const QStringList sources_;
    const QString folderPath_;
    const QString beforeName_;
    std::function<void(qint64, qint64)> progressed_;
    std::function<void(const CopyInReport&)> finished_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<QThread> thread_;
};
