// Where the suite's chat page lives; opened in the system's browser from the Links menu.
#pragma once

inline constexpr const char* ChatPageAddress = "https://www.zelpa.com/chat";
