#include "base/option_list.h"

ReadOption NextOption(std::span<const OptionInfo> table, std::span<const std::string_view> args, std::size_t& at) {
  ReadOption read;
  const std::string_view arg = args[at];
  const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
  const bool attached = equals != std::string_view::npos;
  std::string_view name = arg.substr(0, equals);
  if (name == "-h") name = "--help";
  for (const OptionInfo& option : table)
    if (option.Name == name) read.Option = &option;
  if (!arg.starts_with("-")) {
    read.Error = "unexpected argument '" + std::string(arg) + "'";
  } else if (!read.Option) {
    read.Error = "unrecognised option '" + std::string(arg) + "'";
  }
  if (!read.Error.empty()) {
    read.Option = nullptr;
    return read;
  }
  read.Name = read.Option->Name;
  if (read.Option->ValueOptional) {
    // Only a value that is no option belongs to it.
    if (attached)
      read.Value = arg.substr(equals + 1);
    else if (at + 1 < args.size() && !args[at + 1].starts_with("-"))
      read.Value = args[++at];
  } else if (read.Option->Value.empty()) {
    if (attached) read.Error = "option '" + std::string(name) + "' takes no value";
  } else if (attached) {
    read.Value = arg.substr(equals + 1);
  } else if (at + 1 < args.size()) {
    read.Value = args[++at];
  } else {
    read.Error = "option '" + std::string(name) + "' needs a value";
  }
  if (!read.Error.empty()) read.Option = nullptr;
  return read;
}

std::optional<int> ParseWholeNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return std::nullopt;
  return n;
}

std::string OptionLines(std::span<const OptionInfo> table, std::size_t column) {
  std::string lines;
  for (const OptionInfo& option : table) {
    std::string left = option.Name == "--help" ? "  -h, --help" : "  " + std::string(option.Name);
    if (option.Name == "--version") left = "      --version";
    if (!option.Value.empty()) left += " " + std::string(option.Value);
    // An option too long for its column has its help on the next line.
    if (left.size() + 2 > column) left += "\n";
    left.resize(left.back() == '\n' ? left.size() + column : column, ' ');
    lines += left;
    // Continued lines line up under the first.
    for (char c : option.Help) lines += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
    lines += '\n';
  }
  return lines;
}
