#pragma once
// The rank titles of the three sciences, by band of science level: one table
// for the turn screen's rank panel, the scoreboard, the bulletins and the web
// pages.

enum class Science { kSocial, kMilitary, kArkyn };

// Where a title is shown. The one difference: Arkyn band 0 is "Arkyn-Blind"
// on the rank panel and "Maje-Blind" on the scoreboard and what copies it.
enum class TitleFor { kRankPanel, kScoreboard };

// The band of a science level, the same for all three sciences: 0 for level
// 0, then 1..19, 20..49, 50..99, 100..249, 250..499, 500..999, 1000..2499,
// and 8 for 2500 and more. A negative level (a 16-bit level that ran past
// 32767) belongs to the top band.
int science_band(int level);
constexpr int kScienceBands = 9;

// The title of the level, without trailing blanks.
const char* science_title(Science science, int level, TitleFor where);
