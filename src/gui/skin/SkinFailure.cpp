#include "gui/skin/SkinFailure.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace trevolin::gui {

namespace {
SkinFailure::Handler& CurrentHandler()
{
    static SkinFailure::Handler handler;
    return handler;
}

// Skin pictures are loaded on the window's thread only.
SkinFailure::Catcher* innermost = nullptr;
}  // namespace

SkinFailure::Catcher::Catcher() : outer_(std::exchange(innermost, this))
{
}

SkinFailure::Catcher::~Catcher()
{
    innermost = outer_;
}

void SkinFailure::Report(const QString& file, const QString& reason)
{
    if (innermost) {
        if (!innermost->Caught()) {
            innermost->file_ = file.isEmpty() ? QStringLiteral("?") : file;
            innermost->reason_ = reason;
        }
        return;
    }
    if (const auto& handler = CurrentHandler()) {
        handler(file, reason);
        return;
    }
    EndProgram(file, reason);
}

SkinFailure::Handler SkinFailure::SetHandler(Handler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

void SkinFailure::EndProgram(const QString& file, const QString& reason)
{
    std::fprintf(stderr, "trevolin: cannot use the skin picture %s: %s\n", qPrintable(file), qPrintable(reason));
    std::fflush(stderr);
    std::exit(0);
}

}  // namespace trevolin::gui
