// SPDX-License-Identifier: MIT
// The desktop's web page opener.
#include "platform/webpage.h"

#include <QDesktopServices>

void DesktopWebPageOpener::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
