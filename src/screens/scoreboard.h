#pragma once
// The main menu's V: the current scenario, every slot's cities, armies and titles.

void show_scoreboard();
