#pragma once
// A program's options as Linux programs have them, from a table: the game's
// and the relay's. "--name VALUE" or "--name=VALUE"; -h stands for --help.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct OptionInfo {
  std::string_view Name;   // "--scale"
  std::string_view Value;  // what it takes, as the usage names it ("N"); empty for none
  std::string_view Help;   // the usage's line; '\n' continues it under the first
  bool ValueOptional = false;  // "--host" alone, or "--host 7777"
};

// One option read from the arguments.
struct ReadOption {
  const OptionInfo* Option = nullptr;  // none: Error says why
  std::string_view Name;               // as the table has it ("--help" for -h)
  std::string_view Value;              // empty when it takes none or none came
  std::string Error;
};

// Reads args[at], and the next argument too when it is the option's value
// (then `at` is moved past it).
ReadOption NextOption(std::span<const OptionInfo> table, std::span<const std::string_view> args, std::size_t& at);

// A whole number in [low, high], digits only.
std::optional<int> ParseWholeNumber(std::string_view text, int low, int high);

// The table as the usage lists it, the help starting at `column`.
std::string OptionLines(std::span<const OptionInfo> table, std::size_t column);
