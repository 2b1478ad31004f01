#include "app/FailureReport.h"

#include <unistd.h>

#include <cstdlib>

namespace kelvo {

namespace {
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}
}  // namespace

FailureChannels ChannelsOfThisProcess() {
    return FailureChannels{isatty(STDERR_FILENO) == 1, IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")};
}

void ReportFailure(const std::string& message, const FailureChannels& channels, MessageBox& box, std::FILE* err,
                   bool shown) {
    if (message.empty()) return;
    // The line first, so a log has it even while the box waits for OK.
    std::fprintf(err, "kelvo: %s\n", message.c_str());
    std::fflush(err);
    if (!shown && !channels.stderrIsTerminal && channels.displayPresent) box.ShowOk("Kelvo", message);
}

}  // namespace kelvo
