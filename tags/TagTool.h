#pragma once
// Running tag.exe and tg.exe: always hidden, whatever the setting Hidden says.
#include <optional>
#include <string>

#include "engine/StepContext.h"

namespace tavrix {

inline constexpr int kTagsStored = -10;

// The tagger's exit code, or nothing when it could not be started. A non-empty `stdoutFile`
// receives its standard output.
std::optional<int> RunTagTool(StepContext& ctx, const std::string& commandLine,
                              const std::string& stdoutFile = {});

// The tag-transfer kind of a tagger run: 0 when it did not start, -10 for exit code 0, otherwise
// the exit code.
int TagTransferKind(std::optional<int> exitCode);

}  // namespace tavrix
