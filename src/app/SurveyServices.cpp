#include "SurveyServices.h"

#include "base/TextEncoding.h"
#include "session/TRunContext.h"

#include <QApplication>
#include <QProgressDialog>
#include <memory>

namespace movra::app {
namespace {

namespace rs = movra::refdata::survey;

// The progress box: the text (carriage returns as line breaks) and a percent bar, with a
// Cancel button when `cancel`. It shows itself only when the work takes a while.
class TProgressBox {
public:
    TProgressBox(const char* text, bool cancel) {
        QString label = QString::fromUtf8(text);
        label.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box_ =
            std::make_unique<QProgressDialog>(label, cancel ? QStringLiteral("Cancel") : QString(),
                                              0, 100, QApplication::activeWindow());
        box_->setWindowModality(Qt::ApplicationModal);
        box_->setMinimumDuration(500);
        if (!cancel)
            box_->setCancelButton(nullptr);
    }
    rs::TSurveyProgress Progress() {
        return [this](int percent) {
            box_->setValue(percent);
            return !box_->wasCanceled();
        };
    }

private:
    std::unique_ptr<QProgressDialog> box_;
};

} // namespace

void TSurveyServices::RunOpened(session::TRunContext& run) {
    run_ = &run;
    // A view's survey command that loads another area shows the box with Cancel for the load.
    data_.areaLoadProgress = [](const char* text) -> rs::TSurveyProgress {
        auto box = std::make_shared<TProgressBox>(text, true);
        return [box, progress = box->Progress()](int percent) { return progress(percent); };
    };
    TProgressBox box(rs::kAreaListProgressText, false);
    data_.LoadAreaList(run.DataFolder() / rs::kOesAreasFileName, box.Progress());
}

bool TSurveyServices::Load(const std::string& folder) {
    if (!run_)
        return false;
    if (data_.LibraryFolder() != std::filesystem::path(folder)) {
        data_.Release();
        data_.SetLibraryFolder(folder);
    }
    const auto& city = run_->Profile().Data.City;
    const int area = data_.SurveyAreaOf(rs::SurveyAreaKeyOf(run_->AreaDBase(), city));
    TProgressBox box(rs::kAreaDataProgressText, true);
    return data_.Initialise(area, base::Cp1252ToUtf8(city.city.Get()), &messages_, box.Progress());
}

void TSurveyServices::Discard() {
    data_.Release();
}

} // namespace movra::app
