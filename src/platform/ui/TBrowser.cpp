#include "platform/ui/TBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace movra::platform::ui {

bool OpenInBrowser(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace movra::platform::ui
