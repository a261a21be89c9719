#include "platform/analytics/event_log.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "platform/core/output_lines.h"
#include "platform/core/time.h"

namespace aloft {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// A JSON string. Names and texts come from outside data: a byte that is not UTF-8 becomes U+FFFD,
// so a bad byte never ends the game or spoils the line.
void appendString(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = utf8Length(text);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out.append(text.data(), length);
        }
    }
    text.remove_prefix(length);
  }
  out += '"';
}

// The shortest text that reads back as the same number, with ".0" on whole numbers; JSON has no
// infinity or NaN, so those are null.
void appendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::size_t start = out.size();
  fmt::format_to(std::back_inserter(out), "{}", value);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void appendValue(std::string& out, const EventValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    appendString(out, *text);
  } else {
    appendNumber(out, std::get<double>(value));
  }
}

}  // namespace

EventLog::EventLog(const std::filesystem::path& file, bool toStdout, const Time& clock)
    : toStdout_(toStdout), clock_(&clock) {
  if (!file.empty()) file_.reset(std::fopen(file.c_str(), "a"));
}

void EventLog::writeLine(std::string& out, std::string_view name,
                         const std::vector<EventParameter>& parameters, double gameTime) {
  out.clear();
  out += "{\"event\":";
  appendString(out, name);
  if (!parameters.empty()) {
    out += ",\"params\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (i > 0) out += ',';
      appendString(out, parameters[i].name);
      out += ':';
      appendValue(out, parameters[i].value);
    }
    out += '}';
  }
  out += ",\"time\":";
  appendNumber(out, gameTime);
  out += '}';
}

std::string EventLog::line(std::string_view name, const std::vector<EventParameter>& parameters,
                           double gameTime) {
  std::string out;
  writeLine(out, name, parameters, gameTime);
  return out;
}

void EventLog::record(std::string_view name, const std::vector<EventParameter>& parameters) {
  writeLine(line_, name, parameters, clock_->time());
  line_ += '\n';
  if (file_) {
    std::fwrite(line_.data(), 1, line_.size(), file_.get());
    std::fflush(file_.get());
  }
  // Off the frame thread: a reader of stdout that stops reading never holds up the game.
  if (toStdout_)
    OutputLines::standardOutput().write(std::string_view(line_).substr(0, line_.size() - 1));
}

}  // namespace aloft
