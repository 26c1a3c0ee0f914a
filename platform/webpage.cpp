// SPDX-License-Identifier: MIT
// The web page opener: QDesktopServices unless a test has put another in its place.
#include "platform/webpage.h"

#include <QDesktopServices>

#include <utility>

namespace {

void openWithDesktop(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

WebPageOpener& currentOpener()
{
    static WebPageOpener opener = openWithDesktop;
    return opener;
}

} // namespace

void openWebPage(const QString& address)
{
    currentOpener()(QUrl(address));
}

WebPageOpener setWebPageOpener(WebPageOpener opener)
{
    if (!opener)
        opener = openWithDesktop;
    return std::exchange(currentOpener(), std::move(opener));
}
