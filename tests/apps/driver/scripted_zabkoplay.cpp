// The game as the Zabkoplay executable runs it, with a player's script on top, for tests that
// must run it as a process of its own (signals): it connects to the server of its first
// argument with the learning program's stored log-on, writes each box's text to stdout instead
// of showing it, and once the start screen shows starts a game of the whole Hebrew alphabet
// ("--no-update": without update wanted), writing "start screen" then. It shoots the answers
// "--answers" spells ("rrrw": three right, then one wrong) at the characters that carry them,
// writes "asked ID right" or "asked ID wrong" for each and "answered N" at the end; with "--menu"
// it then opens the floating menu (Esc) and writes "menu" once it shows. Then it waits, as a player
// who left it. Before all that it writes the window system it runs on ("platform: xcb") and the
// QT_QPA_PLATFORM that programs it starts inherit ("passed on: (none)" where there is none).
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "apps/game_body.h"
#include "apps/window_system.h"
#include "game/floating_menu.h"

namespace {

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// The window system the program runs on, and the platform that programs it starts inherit.
void SayPlatform() {
  Say("platform: " + QGuiApplication::platformName());
  Say("passed on: " + qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(none)")));
}

QString Option(const QStringList& arguments, const QString& name) {
  const qsizetype at = arguments.indexOf(name);
  return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// The index of the living character at an answer position, -1 when none.
int IndexOfSlot(const zabko::TQuestion2Game& game, int slot) {
  for (int i = 0; i < game.CharacterCount(); ++i) {
    const zabko::TCharacter* c = game.Character(i);
    if (c->Slot == slot && !game.IsExploding(c)) return i;
  }
  return -1;
}

int RightSlot(const zabko::TQuestion2Game& game) {
  for (int s = 0; s < zabko::TQuestion2Game::kAnswerCount; ++s)
    if (game.AnswerAt(s) == game.Question.WordId) return s;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  zabko::TWindowSystemArguments commandLine(argc, argv);
  QApplication application(commandLine.Count(), commandLine.Values());
  SayPlatform();
  const QStringList arguments = QApplication::arguments();
  const QString answers = Option(arguments, QStringLiteral("--answers"));
  const bool update = !arguments.contains(QStringLiteral("--no-update"));
  const bool menu = arguments.contains(QStringLiteral("--menu"));

  zabko::TGameBodyOptions options;
  options.mainForm.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
  options.actionForm.programFolder = options.mainForm.programFolder;
  options.mainForm.showMessage = [](const QString& text) { Say("box: " + text); };
  options.actionForm.showMessage = options.mainForm.showMessage;
  QTimer script;
  bool started = false, menuShown = false;
  int shot = 0;
  options.started = [&](zabko::TZabkoGameMainForm& window) {
    QObject::connect(&script, &QTimer::timeout, [&, window = &window] {
      if (QApplication::activeModalWidget()) {
        zabko::TFloatingMenu* floating = window->FloatingMenu();
        if (!menuShown && floating && floating->InModalLoop() && floating->isVisible()) {
          menuShown = true;
          Say(QStringLiteral("menu"));
        }
        return;
      }
      if (!started) {
        if (!window->Activated() || !window->StartScreenShown() || !window->isVisible()) return;
        started = true;
        Say(QStringLiteral("start screen"));
        QTimer::singleShot(0, window,
                           [window, update] { window->StartGame(0, 21, update, false); });
        return;
      }
      auto* play = window->MainArea()->findChild<zabko::TActionForm*>();
      if (!play || !play->InGame() || !play->Timer()->isActive() || play->InProgressJob()) return;
      zabko::TQuestion2Game& game = play->Game();
      if (shot == answers.size()) {
        if (menu && !menuShown)
          QTimer::singleShot(0, play, [play] { play->FormKeyPress(QChar(27)); });
        return;
      }
      // The next answer once the question shows all four of its answers.
      if (game.Answered || game.TimedOut || game.RoundsLeft < 1) return;
      const int right = RightSlot(game);
      if (right < 0) return;
      const bool wantRight = answers[shot] == QLatin1Char('r');
      const int index =
          IndexOfSlot(game, wantRight ? right : (right + 1) % zabko::TQuestion2Game::kAnswerCount);
      if (index < 0) return;
      const zabko::TCharacter* target = game.Character(index);
      // Where another character stands over it, a shot would hit that one: wait till it moves.
      if (game.HitTest(target->X, target->Y) != index) return;
      const qint32 asked = game.Question.WordId;
      play->FormMouseMove(QPoint(target->X, target->Y));
      play->FormMouseDown(Qt::LeftButton);
      ++shot;
      Say(QStringLiteral("asked %1 %2").arg(asked).arg(wantRight ? "right" : "wrong"));
      if (shot == answers.size()) Say(QStringLiteral("answered %1").arg(shot));
    });
    script.start(5);
  };
  return zabko::GameBody(arguments, options);
}
