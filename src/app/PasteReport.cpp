#include "app/PasteReport.h"

#include "delivery/Paste.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>

namespace {
// This file's texts, found by lupdate and translated under the context "PasteReport".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PasteReport)
};
} // namespace

void reportPasteResult(PasteResult result) {
    switch (result) {
    case PasteResult::PictureMissing:
        showMessageBox(Texts::tr("找不到图像文件。"), MessageKind::Error);
        break;
    case PasteResult::PastedWithoutFileList:
        showMessageBox(Texts::tr("不能分配内存。"), MessageKind::Error);
        break;
    case PasteResult::Pasted:
    case PasteResult::CopiedOnly: // a note beside the bar, not a box: see BarNotice
    case PasteResult::NotDecodable:
        break;
    }
}
