// SPDX-License-Identifier: MIT
// Opening a web address in the desktop's browser, through a replaceable opener.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

using WebPageOpener = std::function<void(const QUrl&)>;

// Hands address to the current opener; by default QDesktopServices::openUrl,
// whose result is not looked at. Returns at once; never reports a failure.
void openWebPage(const QString& address);

// Makes opener the current one (an empty opener restores the desktop's) and
// returns the previous one, so tests can put it back.
WebPageOpener setWebPageOpener(WebPageOpener opener);
