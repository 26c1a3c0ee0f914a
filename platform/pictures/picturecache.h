// SPDX-License-Identifier: MIT
// The unpacked pictures kept in the user's cache folder: one bundle file, mapped read-only, so
// that a picture stored packed costs no unpacking after the first start, and its pixels are clean
// file pages. Anything wrong with the folder or the file makes the cache miss, never fail.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/pictures/picturebundle.h"

namespace picturecache {

using picturebundle::Key;

// The key of a picture unpacked from stored (a resource's bytes as stored: packed, or compressed).
Key keyOf(QByteArrayView stored);

// The bundle in one folder. Thread-safe.
class Cache {
public:
    // folder: the program's own cache folder, made (mode 0700, and its parent) on the first write;
    // none: a cache that never holds anything.
    explicit Cache(QString folder);
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // The picture of key over the bundle's mapped pages (the mapping lives as long as an image
    // over it); a null image when the bundle does not hold it or cannot be trusted.
    QImage find(const Key& key);

    // A picture unpacked on a miss, written by the next write(); none is kept when the folder
    // cannot be made (the first call makes it).
    void keep(const Key& key, const QImage& image);
    bool hasKept() const;

    // Writes the bundle anew with what it holds and what was kept, to a file of its own renamed
    // over it: a process mapping the old one keeps it whole. False, with nothing changed, when the
    // folder cannot be made or written; the cache then writes no more.
    bool write();

    // Lets the bundle go with the last image over it (it is kept mapped while a start's pictures
    // are looked up).
    void unpin();

    // The bundle's path in folder.
    static QString bundlePath(const QString& folder);

private:
    struct Mapping;
    std::shared_ptr<const Mapping> mapping();
    static bool writeBundle(const QString& folder, const std::vector<std::pair<Key, QImage>>& kept);

    const QString m_folder;
    mutable std::mutex m_mutex;
    // One write at a time: each takes the union with the bundle the one before renamed into
    // place, where two at once would start from the same bundle and the later would drop the
    // other's pictures.
    std::mutex m_writing;
    std::shared_ptr<const Mapping> m_pinned;
    std::weak_ptr<const Mapping> m_mapped;
    bool m_opened = false;
    bool m_untrusted = false;
    bool m_folderTried = false;
    bool m_unwritable = false;
    std::vector<std::pair<Key, QImage>> m_kept;
};

// The program's own folder: $XDG_CACHE_HOME/calcvelmo, else ~/.cache/calcvelmo (empty if neither
// is an absolute path).
QString programFolder();

// The program's cache (over programFolder()), as fromResource uses it: a miss kept is written
// after the next window's first paint (the first exposed window's events handled), or at quit.
QImage find(const Key& key);
void keep(const Key& key, const QImage& image);
Cache& programCache();

} // namespace picturecache
