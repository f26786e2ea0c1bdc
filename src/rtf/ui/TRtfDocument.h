#pragma once
// Turns the RTF reader's document model into a QTextDocument for a read-only QTextEdit.

#include "rtf/RtfDocument.h"

#include <QString>
#include <string_view>

class QTextDocument;

namespace movra::rtf::ui {

// Replaces the contents of `target` with `doc`.
void BuildTextDocument(const rtf::TDocument& doc, QTextDocument& target);

// Reads RTF bytes into `target`. On bytes that are not RTF, `target` is left empty and the
// reader's message is returned in `error` (false).
bool LoadRtfInto(std::string_view bytes, QTextDocument& target, QString* error = nullptr);

} // namespace movra::rtf::ui
