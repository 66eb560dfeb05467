#pragma once

#include <QString>

#include <functional>

namespace trevolin::gui {

// A skin picture that is missing or cannot be decoded ends the program:
// a window without its pictures cannot be used. The program's own handler
// runs its exit path; without one, one line on stderr names the file and
// the process ends with exit code 0. Tests install a handler that records.
//
// A dialog opened while the program runs catches its failures instead (see
// Catcher): it refuses to open, and the changes the user has not applied
// yet are not lost with the program.
class SkinFailure {
public:
    using Handler = std::function<void(const QString& file, const QString& reason)>;

    // Hands the failure to the innermost Catcher, or else to the handler.
    // When either returns, the caller goes on with an empty picture.
    static void Report(const QString& file, const QString& reason);

    // While one lives, failures reported on the window's thread are kept
    // here (the first one) and go to no handler.
    class Catcher {
    public:
        Catcher();
        ~Catcher();
        Catcher(const Catcher&) = delete;
        Catcher& operator=(const Catcher&) = delete;

        bool Caught() const { return !file_.isEmpty(); }
        const QString& File() const { return file_; }
        const QString& Reason() const { return reason_; }

    private:
        friend class SkinFailure;
        Catcher* outer_;
        QString file_;
        QString reason_;
    };

    // Returns the handler it replaces; an empty one restores the default.
    static Handler SetHandler(Handler handler);

    // The default: the line on stderr, then exit code 0.
    [[noreturn]] static void EndProgram(const QString& file, const QString& reason);
};

}  // namespace trevolin::gui
