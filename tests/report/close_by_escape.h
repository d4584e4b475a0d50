#pragma once
// Closes a preview as a user does, by Escape once it is the active window. A preview that
// Escape leaves open is a test failure, and is closed.

namespace report { class PreviewWindow; }

namespace report_testing {

void closeByEscape(report::PreviewWindow& window);

}  // namespace report_testing
