// SPDX-License-Identifier: MIT
// Opening a web address in the desktop's browser.
#pragma once

#include <QUrl>

// What opens a web page; main builds the desktop's, tests a recording one.
class WebPageOpener {
public:
    virtual ~WebPageOpener() = default;
    // Returns at once; never reports a failure.
    virtual void open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl, whose result is not looked at.
class DesktopWebPageOpener final : public WebPageOpener {
public:
    void open(const QUrl& url) override;
};
