// The compiled-in menu definition in its stored form, its entry reader (ReadDataItem), and the
// text operations the build uses on the entries.
#include <cstddef>
#include <string>

#include "menu/menu_internal.h"
#include "platform/base/errors.h"

namespace {

// Joins the entries into the stored form ReadDataItem parses: each one wrapped in double quotes
// and followed by a comma. "*" closes a menu and "!" closes the definition, as the build's passes
// expect.
std::string BuildStoredForm() {
  static const char* const kEntries[] = {"&File",
                                         "Full &Screen",
                                         "&Window Mode",
                                         "-E&xit#CTRL+Q",
                                         "*",
                                         "&Tools",
                                         "&Desktop Shortcut",
                                         "&Set Network Path",
                                         "-&Check For Update",
                                         "*",
                                         "&Links",
                                         "ZELPA Cha&t",
                                         "*",
                                         "&Help",
                                         "&About...",
                                         "&Tallowin Manual",
                                         "*",
                                         "!"};
  std::string stored;
  for (const char* entry : kEntries) {
    stored += '"';
    stored += entry;
    stored += "\",";
  }
  return stored;
}

// The definition the reader actually works on. It starts as a copy of the system's own.
// SetMenuDefinitionForTests replaces it, while SystemMenuDefinition keeps returning the original.
std::string& StoredDefinition() {
  static std::string stored = SystemMenuDefinition();
  return stored;
}

// Offset of the next entry's first character; it equals the data's size once every entry has been
// read.
size_t readPosition = 0;
// Set only by a read that started at or past the end. Any other read clears it, and so does
// RestoreDataItems.
bool lastReadPastEnd = false;

}  // namespace

const std::string& SystemMenuDefinition() {
  static const std::string stored = BuildStoredForm();
  return stored;
}

// Example: with the data "a",b the first read returns a and moves to offset 4, past the comma. The
// second returns b and moves to 5, the size. The third sets the flag, raises out-of-data and
// returns an empty text.
std::string ReadDataItem(SourceLine where) {
  const std::string& data = StoredDefinition();
  if (readPosition >= data.size()) {
    lastReadPastEnd = true;
    RaiseError(kErrOutOfData, where);
    return std::string();
  }
  lastReadPastEnd = false;
  std::string entry;
  if (data[readPosition] == '"') {
    size_t close = data.find('"', readPosition + 1);
    if (close == std::string::npos) {  // unclosed: the end of the data ends the entry
      entry = data.substr(readPosition + 1);
      readPosition = data.size();
      return entry;
    }
    entry = data.substr(readPosition + 1, close - readPosition - 1);
    readPosition = close + 1;
    // A closing quote as the data's last character ends the final entry without a comma; the next
    // read then starts at the end.
    if (readPosition >= data.size()) return entry;
    if (data[readPosition] == ',') {
      ++readPosition;
      return entry;
    }
    // Something other than a comma after the closing quote: the entry is bad. Skip the rest of
    // it so that the next read starts with the next entry.
    size_t comma = data.find(',', readPosition);
    readPosition = comma == std::string::npos ? data.size() : comma + 1;
    // The error is raised after the position has moved, so a caller that carries on after the
    // error reads the following entry.
    RaiseError(kErrOutOfData, where);
    return std::string();
  }
  // An unquoted entry runs to the next comma or to the end of the data. Nothing is trimmed, so
  // spaces stay part of it.
  size_t comma = data.find(',', readPosition);
  if (comma == std::string::npos) {
    entry = data.substr(readPosition);
    readPosition = data.size();
  } else {
    entry = data.substr(readPosition, comma - readPosition);
    readPosition = comma + 1;
  }
  return entry;
}

void RestoreDataItems() {
  readPosition = 0;
  lastReadPastEnd = false;
}

bool DataItemsExhausted() { return lastReadPastEnd; }

void SetMenuDefinitionForTests(const std::string& storedForm) {
  StoredDefinition() = storedForm;
  RestoreDataItems();
}

void UseSystemMenuDefinition() { SetMenuDefinitionForTests(SystemMenuDefinition()); }

// Returns the 1-based position of the first match, 0 when absent. An empty `what` matches at 1.
int TextFind(const std::string& text, const std::string& what) {
  size_t at = text.find(what);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TextLeft(const std::string& text, int count) {
  if (count <= 0) return std::string();
  return text.substr(0, static_cast<size_t>(count));
}

// A start below 1 counts as 1, and a start past the end gives an empty text. Example:
// TextMid("-E&x", 2) gives "E&x".
std::string TextMid(const std::string& text, int start) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > text.size()) return std::string();
  return text.substr(static_cast<size_t>(start - 1));
}

std::string TextMid(const std::string& text, int start, int count) {
  if (count <= 0) return std::string();
  return TextLeft(TextMid(text, start), count);
}

// Only ASCII lowercase letters change; every other byte passes through.
std::string TextUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Only spaces are removed; tabs and other whitespace stay.
std::string TextTrimRight(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// The byte is read as unsigned char, so codes above 127 come back as 128 to 255 rather than
// negative.
int TextCharCode(const std::string& text, int position, SourceLine where) {
  if (position < 1 || static_cast<size_t>(position) > text.size()) {
    RaiseError(kErrIllegalFunctionCall, where);
    return 0;
  }
  return static_cast<unsigned char>(text[static_cast<size_t>(position - 1)]);
}

int TextFirstCharCode(const std::string& text, SourceLine where) {
  if (text.empty()) {
    RaiseError(kErrIllegalFunctionCall, where);
    return 0;
  }
  return static_cast<unsigned char>(text[0]);
}
