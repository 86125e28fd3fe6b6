#include "screens/instructions.h"

// Placeholder until the viewer lands.
std::string instruction_page_name(int page) {
    return page == 0 ? "ARKL.TXT" : "ARK" + std::to_string(page) + ".TXT";
}
void show_instructions() {}
