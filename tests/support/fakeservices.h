// SPDX-License-Identifier: MIT
// Stand-in figures and web page opener that tests hand to the windows instead of the system's.
#pragma once

#include <cstdint>

#include <QList>
#include <QUrl>

#include "platform/systemfigures.h"
#include "platform/webpage.h"

class FakeFigures : public SystemFigures {
public:
    std::uint64_t memory = 0;
    std::int64_t disk = -1;
    mutable int reads = 0;

    std::uint64_t totalPhysicalMemory() const override
    {
        ++reads;
        return memory;
    }
    std::int64_t totalDiskCapacity() const override { return disk; }
};

class RecordingWebPages : public WebPageOpener {
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};
