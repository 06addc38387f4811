#pragma once

// The maker's line and the addresses the About window links to, kept in one place.
namespace AboutLinks {
inline constexpr const char* kProductTitle = "Orvanta 4.6.2007";
inline constexpr const char* kMakerLine = "Quenlis Software, 2003-2007";
inline constexpr const char* kHomePage = "https://quenlis.example.org/";
inline constexpr const char* kProductPage = "https://quenlis.example.org/orvanta/";
inline constexpr const char* kSkinsPage = "https://quenlis.example.org/orvanta/skins/";
inline constexpr const char* kSupportMail = "support@quenlis.example.org";
inline constexpr const char* kSkinsMail = "skins@quenlis.example.org";
}  // namespace AboutLinks
