#pragma once
// The three scenes the flight-school flow moves between. Its buttons go "to the main menu", "to
// the lesson grid" and "to the lessons"; they load these by name, so the build list is free to
// order its scenes as it likes (a splash first, for one).

#include <string_view>

namespace aloft::flight_school {

inline constexpr std::string_view kMainMenuScene = "Mainmenu";
inline constexpr std::string_view kGridScene = "FlightSchoolGrid";
inline constexpr std::string_view kLessonScene = "FlightSchool";

inline constexpr int kLessons = 20;             // lesson numbers 1 to 20
inline constexpr int kLessonsWithLoading = 16;  // lessons 1..16 show the loading panel

}  // namespace aloft::flight_school
