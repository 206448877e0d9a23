#pragma once
namespace kintaly::shell {

struct Session;

// The title box extended by two rows describing the loaded file; cursor left at row 7, column 1.
void drawFileSummary(Session& session);

}  // namespace kintaly::shell
