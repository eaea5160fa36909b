#pragma once

#include <bit>
#include <cstdint>

namespace talvek {

// A set of cells of a line: bit i of the words is cell i.
using LineWord = std::uint64_t;
// The words of such a set for a line of `length` cells, with room for one position past its end.
constexpr int LineWords(int length) { return length / 64 + 1; }

// Sets of positions in a line, as bits in a few words, low positions first. `Fixed` > 0 fixes the
// number of words at compile time, so that short lines work in single machine words; 0 takes it
// from the constructor. The caller owns the words; a result may be one of the operands unless said.
template <int Fixed>
class LineBits {
 public:
  static constexpr int kBits = 64;

  explicit LineBits(int words) : words_(Fixed > 0 ? Fixed : words) {}
  int Words() const { return words_; }

  // The positions below `end` in word `w`.
  static LineWord Below(int w, int end) {
    const int count = end - w * kBits;
    return count >= kBits ? ~LineWord(0) : count <= 0 ? 0 : (LineWord(1) << count) - 1;
  }

  void Clear(LineWord* d) const {
    for (int w = 0; w < words_; ++w) d[w] = 0;
  }
  void Set(LineWord* d, int position) const { d[position / kBits] |= LineWord(1) << (position % kBits); }
  bool Has(const LineWord* a, int position) const { return (a[position / kBits] >> (position % kBits) & 1u) != 0; }
  bool Empty(const LineWord* a) const {
    for (int w = 0; w < words_; ++w)
      if (a[w] != 0) return false;
    return true;
  }
  int Lowest(const LineWord* a) const {
    for (int w = 0; w < words_; ++w)
      if (a[w] != 0) return w * kBits + std::countr_zero(a[w]);
    return -1;
  }
  int Highest(const LineWord* a) const {
    for (int w = words_ - 1; w >= 0; --w)
      if (a[w] != 0) return w * kBits + kBits - 1 - std::countl_zero(a[w]);
    return -1;
  }

  void And(LineWord* d, const LineWord* a, const LineWord* b) const {
    for (int w = 0; w < words_; ++w) d[w] = a[w] & b[w];
  }
  void Or(LineWord* d, const LineWord* a) const {
    for (int w = 0; w < words_; ++w) d[w] |= a[w];
  }
  void OrAnd(LineWord* d, const LineWord* a, const LineWord* b) const {
    for (int w = 0; w < words_; ++w) d[w] |= a[w] & b[w];
  }

  // d = a moved `by` positions up (towards the end of the line).
  void Up(LineWord* d, const LineWord* a, int by) const {
    if constexpr (Fixed == 1) {  // a line in one word never moves by a whole word
      d[0] = a[0] << by;
      return;
    }
    const int q = by / kBits, r = by % kBits;
    for (int w = words_ - 1; w >= 0; --w) {
      const int from = w - q;
      LineWord v = from >= 0 ? a[from] << r : 0;
      if (r != 0 && from >= 1) v |= a[from - 1] >> (kBits - r);
      d[w] = v;
    }
  }
  // d = a moved `by` positions down (towards the start).
  void Down(LineWord* d, const LineWord* a, int by) const {
    if constexpr (Fixed == 1) {
      d[0] = a[0] >> by;
      return;
    }
    const int q = by / kBits, r = by % kBits;
    for (int w = 0; w < words_; ++w) {
      const int from = w + q;
      LineWord v = from < words_ ? a[from] >> r : 0;
      if (r != 0 && from + 1 < words_) v |= a[from + 1] << (kBits - r);
      d[w] = v;
    }
  }

  // d = the positions of `within` reached from a seed in it by moving up through `within`: one
  // addition, whose carries run up each stretch of `within` from its lowest seed. d is not `within`.
  void FillUp(LineWord* d, const LineWord* seeds, const LineWord* within) const {
    LineWord carry = 0;
    for (int w = 0; w < words_; ++w) {
      const LineWord m = within[w], s = seeds[w] & m;
      const LineWord sum = m + s, total = sum + carry;
      carry = LineWord(sum < m) | LineWord(total < sum);
      d[w] = ((total ^ m ^ s) & m) | s;
    }
  }
  // The same moving down, by doubling steps, as no carry runs downwards. `through` and `scratch`
  // are scratch; `length` bounds how far a seed may reach.
  void FillDown(LineWord* d, const LineWord* seeds, const LineWord* within, int length, LineWord* through,
                LineWord* scratch) const {
    And(d, seeds, within);
    for (int w = 0; w < words_; ++w) through[w] = within[w];  // starts of 2^i positions of `within`
    for (int step = 1; step < length && !Empty(through); step *= 2) {
      Down(scratch, d, step);
      OrAnd(d, through, scratch);
      Down(scratch, through, step);
      And(through, through, scratch);
    }
  }

  // d = the starts of `length` consecutive positions of `within`.
  void Runs(LineWord* d, const LineWord* within, int length, LineWord* scratch) const {
    Stretch<true>(d, within, length, scratch);
  }
  // d = every position at most `length` - 1 above a start.
  void Spread(LineWord* d, const LineWord* starts, int length, LineWord* scratch) const {
    Stretch<false>(d, starts, length, scratch);
  }

 private:
  // Doubling steps that widen each position of `a` to `length` positions: those that all lie in
  // `a` (Runs), or any of them (Spread, upwards).
  template <bool All>
  void Stretch(LineWord* d, const LineWord* a, int length, LineWord* scratch) const {
    for (int w = 0; w < words_; ++w) d[w] = a[w];
    for (int done = 1; done < length;) {
      const int step = done < length - done ? done : length - done;
      if constexpr (All) {
        Down(scratch, d, step);
        And(d, d, scratch);
      } else {
        Up(scratch, d, step);
        Or(d, scratch);
      }
      done += step;
    }
  }

  int words_;
};

}  // namespace talvek
