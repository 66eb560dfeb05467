#pragma once

#include <QGuiApplication>

namespace trevolin::gui {

// Whether the desktop's windows can be shaped, stacked and sized by hints:
// true on an X server and under Wayland; false on the offscreen and minimal
// platforms (screenshots, tests), where Qt only warns that it cannot. The
// calls are left out there instead of filling the log.
inline bool WindowSystemManagesWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace trevolin::gui
