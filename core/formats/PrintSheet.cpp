#include "formats/PrintSheet.h"

#include <algorithm>
#include <cmath>

#include "formats/AnswerPages.h"
#include "formats/PosterPages.h"
#include "formats/SheetGeometry.h"
#include "text/RussianPlural.h"
#include "text/Utf8.h"

namespace talvek {

namespace {

using namespace sheet;

constexpr double kTitleSize = 5, kSmallestTitleSize = 3;
constexpr double kInfoSize = 3.2, kNoteSize = 2.8, kSmallestInfoSize = 2.2;
constexpr double kTitleBaseline = 5, kInfoBaseline = 9.5, kNoteBaseline = 13.5;
// About the advance of an average letter, in ems, since the core knows no font metrics.
constexpr double kLetterWidth = 0.6;
// The map of the pages at the top right, and the room it leaves the title; on a page of its
// own, larger.
constexpr double kLargestMapBox = 5, kMapHeight = 14, kMapWidth = 60, kSmallestNumberedBox = 2.6;
constexpr double kMapGap = 4, kLargestCoverBox = 20;
constexpr double kMapLine = 0.15, kCurrentLine = 0.6;
// The edit sheet: the answer's place below the puzzle.
constexpr double kAnswerGap = 10;

std::string OneDecimal(double value) {
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

std::string CutToCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (seen++ == count) break;
  }
  return text.substr(0, end);
}

// A line of the header within `room` mm: smaller when long, down to `smallest`, then cut short.
SheetText FittedText(const std::string& text, double y, double room, double largest, double smallest) {
  const double letters = double(std::max<std::size_t>(1, CharacterCount(text)));
  const double size = std::clamp(room / (letters * kLetterWidth), smallest, largest);
  const std::size_t fitting = std::max<std::size_t>(2, std::size_t(room / (size * kLetterWidth)));
  const std::string shown = double(fitting) < letters ? CutToCharacters(text, fitting - 1) + "…" : text;
  return {kMargin, y, size, TextAnchor::Start, shown};
}

SheetText TitleText(const std::string& title, double room) {
  return FittedText(title, kMargin + kTitleBaseline, room, kTitleSize, kSmallestTitleSize);
}

std::string SizeText(const Nonogram& puzzle) {
  return std::to_string(puzzle.Cols()) + "×" + std::to_string(puzzle.Rows());
}

// "1 лист", "2 листа", "5 листов".
std::string PagesText(int pages) {
  return std::to_string(pages) + " " + RussianPlural<std::string>(std::uint64_t(pages), "лист", "листа", "листов");
}

// The note on the first page of a puzzle too large for a comfortable print.
std::string CrampedNote(const PosterPlan& plan) {
  return "Кроссворд больше 200×200, печать мельче удобной: клетки " + OneDecimal(plan.cell) + " мм, цифры " +
         OneDecimal(plan.clue * 72 / 25.4) + " пт, " + PagesText(plan.pages) + ".";
}

// A poster's pages as the map shows them: laid out as they tape together, each with its number.
struct PageMap {
  int across = 0, down = 0;
  struct Place {
    int across, down;
    std::size_t page;
  };
  std::vector<Place> places;
};

// What a page's header says, written once every page is known.
struct Heading {
  std::string title, info, part, note;
  int map = -1;           // the poster's map, where it has one
  std::size_t place = 0;  // this page's place on it
  bool cover = false;     // the page is the map's own, drawn large
};

class SheetBuilder {
 public:
  explicit SheetBuilder(const SheetOptions& options) : options_(options) {}

  void AddPuzzle(const SheetPuzzle& entry, int index, bool book) {
    const Nonogram& puzzle = *entry.puzzle;
    const PosterPlan plan = ChoosePoster(puzzle, options_.paper);
    Poster poster = PosterOf(puzzle, index, plan);
    std::string title = puzzle.title;
    if (book) title = std::to_string(index + 1) + ". " + title;
    SheetPuzzlePrint print{int(sheet_.pages.size()), 0, plan.cell, plan.clue, plan.cramped};
    std::string info = SizeText(puzzle);
    if (entry.verdict) info += " · " + VerdictWords(*entry.verdict);
    int map = -1;
    if (poster.pages.size() > 1) {
      map = int(maps_.size());
      maps_.push_back({poster.across, poster.down, {}});
    }
    const std::string note = plan.cramped ? CrampedNote(plan) : std::string();
    if (plan.coverMap)
      Add(SheetPage{plan.pageWidth, plan.pageHeight, {}, {}, {}, {}, {}}, {title, info, {}, note, map, 0, true});
    bool first = !plan.coverMap;
    for (PosterPage& page : poster.pages) {
      Heading heading{title,
                      first ? info : SizeText(puzzle),
                      poster.pages.size() > 1 ? page.part : std::string(),
                      first ? note : std::string(),
                      plan.coverMap ? -1 : map,
                      0,
                      false};
      if (map >= 0) {
        heading.place = maps_[std::size_t(map)].places.size();
        maps_[std::size_t(map)].places.push_back({page.across, page.down, sheet_.pages.size()});
      }
      Add(std::move(page.page), std::move(heading));
      first = false;
    }
    print.pages = int(sheet_.pages.size()) - print.firstPage;
    sheet_.puzzles.push_back(print);
  }

  void AddAnswers(const std::vector<SheetPuzzle>& puzzles, bool book) {
    std::vector<AnswerOf> answers;
    for (std::size_t i = 0; i < puzzles.size(); ++i)
      if (puzzles[i].puzzle->goal)
        answers.push_back({&*puzzles[i].puzzle->goal, int(i), book ? "Ответ " + std::to_string(i + 1) : "Ответ"});
    if (answers.empty()) return;
    // Its first page odd, so that printed on both sides it never lies behind a puzzle's page.
    if (sheet_.pages.size() % 2 == 1) {
      const PaperSize paper = SizeOf(options_.paper);
      Add(SheetPage{paper.width, paper.height, {}, {}, {}, {}, {}}, {});
    }
    sheet_.firstAnswerPage = int(sheet_.pages.size());
    const std::string title = book ? "Ответы" : "Ответ";
    for (SheetPage& page : AnswerPages(answers, options_.paper))
      Add(std::move(page), {title, {}, {}, {}, -1, 0, false});
  }

  PrintSheet Finish(std::string title) {
    sheet_.title = std::move(title);
    const std::string total = std::to_string(sheet_.pages.size());
    for (std::size_t i = 0; i < sheet_.pages.size(); ++i)
      Head(sheet_.pages[i], headings_[i], std::to_string(i + 1) + " из " + total);
    return std::move(sheet_);
  }

 private:
  void Add(SheetPage page, Heading heading) {
    sheet_.pages.push_back(std::move(page));
    headings_.push_back(std::move(heading));
  }

  void Head(SheetPage& page, const Heading& heading, const std::string& number) const {
    const PageMap* map = heading.map >= 0 ? &maps_[std::size_t(heading.map)] : nullptr;
    double box = 0;
    if (map && !heading.cover) box = std::min({kLargestMapBox, kMapHeight / map->down, kMapWidth / map->across});
    const double mapWidth = box * (map ? map->across : 0);
    const double room = page.width - 2 * kMargin - (mapWidth > 0 ? mapWidth + kMapGap : 0);
    if (!heading.title.empty()) page.texts.push_back(TitleText(heading.title, room));
    std::string info = heading.info.empty() ? "лист " + number : heading.info + " · лист " + number;
    if (!heading.part.empty()) info += " · " + heading.part;
    page.texts.push_back(FittedText(info, kMargin + kInfoBaseline, room, kInfoSize, kSmallestInfoSize));
    if (!heading.note.empty())
      page.texts.push_back(FittedText(heading.note, kMargin + kNoteBaseline, room, kNoteSize, kSmallestInfoSize));
    if (!map) return;
    if (heading.cover) {
      const double width = page.width - 2 * kMargin, height = page.height - 2 * kMargin - kHeaderHeight - 10;
      box = std::min({kLargestCoverBox, width / map->across, height / map->down});
      DrawMap(page, *map, kMargin + (width - box * map->across) / 2, kMargin + kHeaderHeight + 10, box, nullptr);
      page.texts.push_back({kMargin, kMargin + kHeaderHeight + 5, kInfoSize, TextAnchor::Start,
                            "Карта листов: склеенные так, как лежат на карте, они составляют один кроссворд."});
      return;
    }
    DrawMap(page, *map, page.width - kMargin - mapWidth, kMargin, box, &map->places[heading.place]);
  }

  // The poster's pages as boxes, each with its page's number, the current one framed.
  static void DrawMap(SheetPage& page, const PageMap& map, double left, double top, double box,
                      const PageMap::Place* current) {
    for (const PageMap::Place& place : map.places) {
      const double x = left + place.across * box, y = top + place.down * box;
      const double width = &place == current ? kCurrentLine : kMapLine;
      page.lines.push_back({x, y, x + box, y, width});
      page.lines.push_back({x, y + box, x + box, y + box, width});
      page.lines.push_back({x, y, x, y + box, width});
      page.lines.push_back({x + box, y, x + box, y + box, width});
      if (box < kSmallestNumberedBox) continue;
      const std::string number = std::to_string(place.page + 1);
      const double size = std::min(0.55 * box, 0.85 * box / (kDigit * double(number.size())));
      page.texts.push_back({x + 0.5 * box, y + 0.5 * box + kDigitMiddle * size, size, TextAnchor::Middle, number});
    }
  }

  const SheetOptions& options_;
  PrintSheet sheet_;
  std::vector<Heading> headings_;
  std::vector<PageMap> maps_;
};

}  // namespace

PrintSheet PrintSheetOf(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options) {
  SheetBuilder builder(options);
  const bool book = puzzles.size() > 1;
  for (std::size_t i = 0; i < puzzles.size(); ++i) builder.AddPuzzle(puzzles[i], int(i), book);
  if (options.answers) builder.AddAnswers(puzzles, book);
  std::string title = puzzles.empty() ? std::string() : puzzles[0].puzzle->title;
  for (const SheetPuzzle& entry : puzzles)
    if (entry.puzzle->title != title) title = "Японские кроссворды";
  return builder.Finish(title);
}

PrintSheet PrintSheetOf(const Nonogram& puzzle, const std::optional<SheetVerdict>& verdict,
                        const SheetOptions& options) {
  return PrintSheetOf({{&puzzle, verdict}}, options);
}

PrintSheet EditSheetOf(const Nonogram& puzzle) {
  PosterPlan plan = WholePuzzle(puzzle);
  plan.pageWidth = std::max(plan.pageWidth, 2 * kMargin + 100);
  Poster poster = PosterOf(puzzle, 0, plan);
  SheetPage page = std::move(poster.pages.at(0).page);
  const SheetGrid& grid = page.grids.at(0);
  double bottom = grid.top + puzzle.Rows() * plan.cell + plan.bottomRoom;
  if (puzzle.goal)
    bottom += kAnswerGap + DrawWholeAnswer(page, {&*puzzle.goal, 0, "Ответ"}, grid.left, bottom + kAnswerGap,
                                           page.width - kMargin - grid.left);
  page.height = bottom + kMargin;
  PrintSheet sheet;
  sheet.title = puzzle.title;
  sheet.puzzles.push_back({0, 1, plan.cell, plan.clue, plan.cramped});
  if (!sheet.title.empty()) page.texts.push_back(TitleText(sheet.title, page.width - 2 * kMargin));
  page.texts.push_back({kMargin, kMargin + kInfoBaseline, kInfoSize, TextAnchor::Start, SizeText(puzzle)});
  sheet.pages.push_back(std::move(page));
  return sheet;
}

}  // namespace talvek
