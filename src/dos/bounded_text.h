// Bounded texts: the DOS program's fixed-capacity strings.
//
// Every text value of the system has a capacity in characters (at most 255).
// Assigning a longer text keeps its first characters and silently drops the
// rest. Characters are CP437 bytes. The characters are stored inline, as a
// Pascal string is, so a record holding texts needs no heap of its own and
// can live in the heap arena. They stand here, beside the heap arena, as the
// DOS program's run-time library: the match record, the map catalogue and the
// launcher's command line all hold them, and none needs the console for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t Capacity>
class BoundedText {
  static_assert(Capacity >= 1 && Capacity <= 255, "a DOS string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = Capacity;

  constexpr BoundedText() = default;
  constexpr BoundedText(std::string_view text) { Assign(text); }  // NOLINT: as in Pascal
  constexpr BoundedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr void clear() { length_ = 0; }
  constexpr char operator[](std::size_t index) const { return chars_[index]; }

  // Appends one character when there is room; a full text stays as it is.
  constexpr void Append(char character) {
    if (length_ < Capacity) chars_[length_++] = character;
  }

  friend constexpr bool operator==(const BoundedText& a, std::string_view b) {
    return a.view() == b;
  }
  friend constexpr bool operator==(const BoundedText& a, const BoundedText& b) {
    return a.view() == b.view();
  }

 private:
  constexpr void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
  }

  std::array<char, Capacity> chars_{};
  std::uint8_t length_ = 0;
};
