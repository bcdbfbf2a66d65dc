#pragma once

#include <QString>
#include <QStringList>

// The names under which a running Morvela answers on the session bus. The application's
// name is the desktop file's ID, as desktops that start programs through the bus expect it;
// a second name tells which list files the program reads, so that a launch from a folder
// with lists of its own gets a window of its own.
namespace InstanceNames {

inline constexpr char kApplicationId[] = "org.example.morvela";
inline constexpr char kObjectPath[] = "/org/example/morvela";

// The name for the program that reads the list files at these paths (an empty path for a
// list not found). Links and "." or ".." parts do not make another name.
QString forLists(const QStringList &listPaths);

} // namespace InstanceNames
