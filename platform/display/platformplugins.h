// SPDX-License-Identifier: MIT
// Whether the toolkit holds a platform plug-in, asked before the application object exists:
// Qt aborts when the plug-in it is told to use is not installed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folders Qt reads platform plug-ins from, in its order: QT_QPA_PLATFORM_PLUGIN_PATH
// itself, then the "platforms" folder of each of QT_PLUGIN_PATH's entries, of the plug-in path
// (a qt6.conf or qt.conf beside the executable when there is one, else the toolkit's own),
// and of the executable's folder.
std::vector<std::string> platformPluginFolders();

// The plug-in path that qt.conf's [Paths] gives, confFolder being the folder that holds the
// file: Plugins (default "plugins") relative to Prefix (default "."), itself relative to
// confFolder. Empty when the file cannot be read.
std::string pluginsPathOfQtConf(const std::string& qtConf, const std::string& confFolder);

// Whether one of folders holds a platform plug-in for key ("xcb", "wayland"; Qt compares
// keys without case) that this toolkit would load. Qt's own file name for the key is looked
// at first; the other files of a folder only when it is not there.
bool platformPluginInstalled(std::string_view key, const std::vector<std::string>& folders);
