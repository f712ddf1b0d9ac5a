// Every key of the programs' settings files, each declared once with its section, name, kind and
// default (core/setting_key.h says how they are read and written). Sections, names and defaults
// are the system's own, letter for letter: the learners' files hold them. One name is ours, the
// sorter's page per pack ("Filter", "L<pack>_<letter>"), said beside it. A part written %1,
// %2, ... is filled in at run time (TSettingKey::At). tests/core/settings_keys_test.cpp fails on
// a key read or written in the programs' sources without a declaration, and on a key declared
// twice.
#pragma once

#include "core/setting_key.h"

namespace zabko {

// ---- The learning program's file (its application type's key, "Software\Kestrani\Zabkolex")

// [Main]: the main window, its side panels and the follow-up's dates.
inline constexpr TSettingSection kSectionMain{kLearningSettings, "Main"};
// Whether each side panel is open; the search panel is open by default on a screen taller than
// 660 pixels (its read gives that).
inline constexpr TSettingKey<bool, 0, kCallerDefault> kMainShowSearch{kSectionMain, "ShowSearch"};
inline constexpr TSettingKey<bool> kMainShowHotWords{kSectionMain, "ShowHotWords", true};
inline constexpr TSettingKey<bool> kMainShowFollow{kSectionMain, "ShowFollow", true};
// The follow-up's test date (by default 90 days from today) and start date (by default today).
inline constexpr TSettingKey<TSettingDate, 0, kCallerDefault> kMainTestDate{kSectionMain, "Test"};
inline constexpr TSettingKey<TSettingDate, 0, kCallerDefault> kMainStartDate{kSectionMain, "Start"};
// True until the follow-up panel has shown its dates once.
inline constexpr TSettingKey<bool> kMainNoDatesYet{kSectionMain, "NoDatesYet", true};
// The letter the follow-up says the learner should have reached, per language code (%1). Read
// twice around the panel's reckoning: with -1 before (nothing kept yet) and with 0 after, so
// that a first reckoning tells the letter.
inline constexpr TSettingKey<qint32, 1, kCallerDefault> kMainFollowSupposed{kSectionMain,
                                                                            "FollowSupposed%1"};
// The main window's colour, 0 to 7 (a click on the window steps it).
inline constexpr TSettingKey<qint32> kMainColorIndex{kSectionMain, "ColorIndex", 2};
// The main window's form version (kFormVersion), written at each start; nothing here reads it.
inline constexpr TSettingKey<qint32, 0, kNeverRead> kMainVersion{kSectionMain, "Version"};
// How many times the language hint has shown; it shows three times.
inline constexpr TSettingKey<qint32> kMainEngHebHint{kSectionMain, "EngHebHint", 0};
// Whether the crash and trace log is kept.
inline constexpr TSettingKey<bool> kMainUseLog{kSectionMain, "UseLog", false};
// The default server, in place of the built-in one when not empty.
inline constexpr TSettingKey<TSettingText> kMainConnectionURL{kSectionMain, "ConnectionURL", ""};

// [Settings]
inline constexpr TSettingSection kSectionSettings{kLearningSettings, "Settings"};
// How pronunciations are played (the pronunciation player's option).
inline constexpr TSettingKey<qint32> kSettingsAudio{kSectionSettings, "Audio", 6};

// [Login]: the log-on window's values. The game reads the last log-on's, and counts the
// learning program as logged on where "Id" or "User" is not empty.
inline constexpr TSettingSection kSectionLogin{kLearningSettings, "Login"};
inline constexpr TSettingKey<TSettingText> kLoginUser{kSectionLogin, "User", ""};
inline constexpr TSettingKey<TSettingText> kLoginPassword{kSectionLogin, "Password", ""};
inline constexpr TSettingKey<TSettingText> kLoginLastUsername{kSectionLogin, "LastUsername", ""};
inline constexpr TSettingKey<TSettingText> kLoginLastPassword{kSectionLogin, "LastPassword", ""};
// Read by the game alone; neither program writes it.
inline constexpr TSettingKey<TSettingText> kLoginId{kSectionLogin, "Id", ""};

// [Users]: the user record last loaded, and under it one section per user key.
inline constexpr TSettingSection kSectionUsers{kLearningSettings, "Users"};
inline constexpr TSettingKey<TSettingText> kUsersLastUser{kSectionUsers, "LastUser", ""};

// [Users\<user key>]: the user's record and server group (core/cube_management.h).
inline constexpr TSettingSection<1> kSectionUser{kLearningSettings, "Users\\%1"};
inline constexpr TSettingKey<TSettingText, 1> kUserUsername{kSectionUser, "Username", ""};
inline constexpr TSettingKey<TSettingText, 1> kUserCubeId{kSectionUser, "CubeId", ""};
inline constexpr TSettingKey<qint32, 1> kUserState{kSectionUser, "State", 0};
inline constexpr TSettingKey<TSettingText, 1> kUserCubeServer{kSectionUser, "CubeServer", ""};
inline constexpr TSettingKey<qint32, 1> kUserCubeMemberIndex{kSectionUser, "CubeMemberIndex", 0};
// The answers of the user's answers file that went up before the file could be rewritten:
// "<digest of the file> <count>".
inline constexpr TSettingKey<TSettingText, 1> kUserSentAnswers{kSectionUser, "SentAnswers", ""};
// [Users\<user key>\CubeMembers]: the group's member servers by number from 0 (%2), their URLs;
// the list ends at the first empty one.
inline constexpr TSettingSection<1> kSectionCubeMembers{kLearningSettings,
                                                        "Users\\%1\\CubeMembers"};
inline constexpr TSettingKey<TSettingText, 2> kCubeMemberURL{kSectionCubeMembers, "%2", ""};
// [Users\<user key>\CubeMembers\Indexes]: each member's own number at the server.
inline constexpr TSettingSection<1> kSectionCubeMemberIndexes{kLearningSettings,
                                                              "Users\\%1\\CubeMembers\\Indexes"};
inline constexpr TSettingKey<qint32, 2> kCubeMemberIndex{kSectionCubeMemberIndexes, "%2", -1};

// [Messages\<message id>]: a server message's showings. Count is how many are left (by default
// the message's own count) and Last the day it last showed (by default a day before its period
// allows the first).
inline constexpr TSettingSection<1> kSectionMessage{kLearningSettings, "Messages\\%1"};
inline constexpr TSettingKey<qint32, 1, kCallerDefault> kMessageCount{kSectionMessage, "Count"};
inline constexpr TSettingKey<TSettingDate, 1, kCallerDefault> kMessageLast{kSectionMessage, "Last"};

// [Test]: the test and exam view.
inline constexpr TSettingSection kSectionTest{kLearningSettings, "Test"};
// Whether the speaker button is down (questions are spoken).
inline constexpr TSettingKey<bool> kTestSound{kSectionTest, "Sound", false};
// Whether the "did you know" notice has shown before a first test, and a first exam.
inline constexpr TSettingKey<bool> kTestDidYouKnowShowTest{kSectionTest, "DidYouKnowShowTest",
                                                           false};
inline constexpr TSettingKey<bool> kTestDidYouKnowShowExam{kSectionTest, "DidYouKnowShowExam",
                                                           false};

// [<mode>\<language code>]: the options of a test, an exam or a production, per language; the
// mode's section is "Test", "Exam" or "Prod" (learn/views/test_options.h: ModeSection). The
// defaults are learn/views/test_options.h's kRangeAll, kNoOrder and kKnowDontKnow.
inline constexpr TSettingSection<2> kSectionOptions{kLearningSettings, "%1\\%2"};
// The language code, written beside the options; nothing here reads it.
inline constexpr TSettingKey<qint32, 2, kNeverRead> kOptionLanguageId{kSectionOptions,
                                                                      "LanguageId"};
inline constexpr TSettingKey<qint32, 2> kOptionRange{kSectionOptions, "Range", 2};
// The letters: the single letter, and the span's first and last.
inline constexpr TSettingKey<qint32, 2> kOptionUnit{kSectionOptions, "Unit", 0};
inline constexpr TSettingKey<qint32, 2> kOptionFrom{kSectionOptions, "From", 0};
inline constexpr TSettingKey<qint32, 2> kOptionTo{kSectionOptions, "To", 0};
// The subject and sub-subject chosen.
inline constexpr TSettingKey<qint32, 2> kOptionSivug{kSectionOptions, "Sivug", -1};
inline constexpr TSettingKey<qint32, 2> kOptionTatSivug{kSectionOptions, "TatSivug", -1};
inline constexpr TSettingKey<qint32, 2> kOptionOrder{kSectionOptions, "Order", 0};
inline constexpr TSettingKey<qint32, 2> kOptionQCount{kSectionOptions, "QCount", 10};
inline constexpr TSettingKey<qint32, 2> kOptionQuestionKind{kSectionOptions, "QuestionKind", 0};
inline constexpr TSettingKey<qint32, 2> kOptionTime{kSectionOptions, "Time", 20};
inline constexpr TSettingKey<qint32, 2> kOptionKnow{kSectionOptions, "Know", 3};

// [Filter]: the sorter's page of each letter.
inline constexpr TSettingSection kSectionFilter{kLearningSettings, "Filter"};
// Per language pack code (%1) and letter (%2). This name is ours, not the system's: the system
// keeps one page per letter number ("L<letter>", below), shared by the letters of that number in
// both packs. Where the pack's own is missing, the page is read from there.
inline constexpr TSettingKey<qint32, 2> kFilterPackPage{kSectionFilter, "L%1_%2", 0};
// Per letter alone, the system's own name: read where the pack's own is missing.
inline constexpr TSettingKey<qint32, 1> kFilterLetterPage{kSectionFilter, "L%1", 0};

// [Prod]: the production dialog. The print kind's default is learn/production/prod_form.h's
// kPrintCards8; an export folder's is the learner's Audio folder for that kind.
inline constexpr TSettingSection kSectionProd{kLearningSettings, "Prod"};
inline constexpr TSettingKey<qint32> kProdPrintKind{kSectionProd, "PrintKind", 1};
inline constexpr TSettingKey<TSettingWideText, 0, kCallerDefault> kProdMp3ExportPath{
    kSectionProd, "Mp3ExportPath"};
inline constexpr TSettingKey<TSettingWideText, 0, kCallerDefault> kProdCDExportPath{kSectionProd,
                                                                                    "CDExportPath"};
inline constexpr TSettingKey<bool> kProdMp3NoHebrew{kSectionProd, "Mp3NoHebrew", false};
inline constexpr TSettingKey<bool> kProdMp3CreateSubDir{kSectionProd, "Mp3CreateSubDir", false};
inline constexpr TSettingKey<qint32> kProdTracksBy{kSectionProd, "TracksBy", 0};
// The cards' right margin in millimetres, as the field's text.
inline constexpr TSettingKey<TSettingText> kProdRightSpace{kSectionProd, "RightSpace", "0"};

// ---- The game's file (its text pack's "RegistryPath" + "ExeName", "Software\Kestrani\Zabkoplay")
// Its sections and keys name the file in their type, so that the compiler refuses them on the
// learning program's store (and the learning program's on the game's).

// [Main]
inline constexpr TSettingSection<0, kGameSettings> kSectionGameMain{kGameSettings, "Main"};
// The player's id that the server gave at the first handshake.
inline constexpr TSettingKey<TSettingText, 0, kDeclaredDefault, kGameSettings> kGameUId{
    kSectionGameMain, "UId", ""};
// How effects are played (the effects player's option).
inline constexpr TSettingKey<qint32, 0, kDeclaredDefault, kGameSettings> kGameAudio{
    kSectionGameMain, "Audio", 6};
inline constexpr TSettingKey<bool, 0, kDeclaredDefault, kGameSettings> kGameSoundOn{
    kSectionGameMain, "SoundOn", true};

}  // namespace zabko
