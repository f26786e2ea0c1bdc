// libMovraPdf.so: Qt's PDF module behind the function table of platform/ui/TPdfModule.h, so
// that the programs load it only when a PDF file is first read or shown.
#include "platform/ui/TPdfModule.h"

#include <QPdfDocument>
#include <QPdfView>

namespace {

using movra::platform::ui::TPdfFunctions;

const TPdfFunctions kFunctions{
    .newDocument = [](QObject* parent) { return new QPdfDocument(parent); },
    .load = [](QPdfDocument* d,
               const QString& path) { return d->load(path) == QPdfDocument::Error::None; },
    .close = [](QPdfDocument* d) { d->close(); },
    .pageCount = [](const QPdfDocument* d) { return d->pageCount(); },
    .pagePointSize = [](const QPdfDocument* d, int page) { return d->pagePointSize(page); },
    .render = [](QPdfDocument* d, int page, QSize size) { return d->render(page, size); },
    .newMultiPageView = [](QPdfDocument* d, QWidget* parent) -> QWidget* {
        auto* view = new QPdfView(parent);
        view->setDocument(d);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitInView);
        return view;
    },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const TPdfFunctions* MovraPdfFunctions() {
    return &kFunctions;
}
