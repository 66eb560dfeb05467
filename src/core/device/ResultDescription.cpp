#include "core/device/ResultDescription.h"

#include "core/device/ReportExchange.h"

#include "core/base/FormatText.h"

namespace trevolin::device {

namespace {

std::string WithoutFullStop(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The language file's reason under `key`, or the English one where the
// file has none: a reason goes into a sentence of the same language.
std::string Reason(const base::TextLookup& texts, std::string_view key, std::string_view english)
{
    // A language file without the text answers with a marker or nothing.
    const std::string text = WithoutFullStop(texts.Text(key));
    return text.empty() || text.front() == '#' ? std::string(english) : text;
}

}  // namespace

std::string DescribeResult(int result, const base::TextLookup& texts)
{
    switch (result) {
    case ResultOk:
        return Reason(texts, "RESULT_DONE", "done");
    case ResultNoDevice:
        return Reason(texts, "MAIN_NO_DEVICE_PROMPT", "the keyboard is not connected");
    case ResultWriteRefused:
        return Reason(texts, "RESULT_NOT_SENT", "the HID library could not send the request to the keyboard");
    case ResultNoReply:
        return Reason(texts, "RESULT_NO_REPLY",
                      "the keyboard did not answer, although the request was sent three times");
    case ResultRefused:
        return Reason(texts, "RESULT_UNREADABLE", "the keyboard refused the request as one it cannot read");
    case ResultBusy:
        // Status 0xFE comes with a well-formed request the keyboard will not
        // carry out, such as one that reaches outside an area.
        return Reason(texts, "RESULT_NOT_CARRIED_OUT",
                      "the keyboard refused to carry out the request (for instance one that reaches outside the "
                      "area it names)");
    case ResultBadBlock:
        return Reason(texts, "RESULT_OUT_OF_BOUNDS",
                      "the request asked for something outside what the keyboard allows, so nothing was sent");
    case ResultRejected:
        return Reason(texts, "RESULT_NOT_HERE",
                      "the request is not one the program can carry out here, so nothing was sent");
    case ResultReadBackFailed:
        return Reason(texts, "RESULT_INFO_UNREAD", "the keyboard's information block could not be read");
    }
    const std::string format =
        Reason(texts, "RESULT_UNEXPECTED", "the keyboard operation failed in an unexpected way (result %d)");
    constexpr base::FormatArgKind number[] = {base::FormatArgKind::Integer};
    return base::FormatFits(format, number)
               ? base::FormatText(format, result)
               : "the keyboard operation failed in an unexpected way (result " + std::to_string(result) + ")";
}

}  // namespace trevolin::device
