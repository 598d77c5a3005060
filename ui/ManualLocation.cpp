#include "ManualLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// "ja_JP.UTF-8" and "ja@x" are Japanese; the folder is named by the language alone.
QString LanguageCode(const QString& language) {
  QString code = language.section('.', 0, 0).section('@', 0, 0).section('_', 0, 0).section('-', 0, 0);
  return code.toLower();
}

bool IsPlainLocale(const QString& locale) { return locale == "C" || locale == "POSIX" || locale.startsWith("C."); }

}  // namespace

QString ManualFolder() {
  const QString programDir = QCoreApplication::applicationDirPath();
  for (const char* up : {"/..", "/../.."}) {
    const QString index = QFileInfo(programDir + up + "/share/lumodesk/manual/index.html").canonicalFilePath();
    if (!index.isEmpty()) return QFileInfo(index).path();
  }
  return {};
}

QString ManualIndex(const QString& folder, const QString& language) {
  if (folder.isEmpty()) return {};
  const QString code = LanguageCode(language);
  // English is the top folder itself; no code may climb out of the manual.
  if (!code.isEmpty() && code != "en" && !code.contains('/') && !code.startsWith('.')) {
    const QFileInfo translated(folder + "/" + code + "/index.html");
    if (translated.isFile()) return translated.canonicalFilePath();
  }
  const QFileInfo english(folder + "/index.html");
  return english.isFile() ? english.canonicalFilePath() : QString();
}

QString ManualLanguage() {
  // Replace with the text catalogue's language when it lands. Until then the order gettext reads:
  // LC_ALL, LC_MESSAGES, LANG give the locale; in a plain C locale LANGUAGE is not looked at.
  QString locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = qEnvironmentVariable(name);
    if (!locale.isEmpty()) break;
  }
  if (locale.isEmpty() || IsPlainLocale(locale)) return "C";
  const QString first = qEnvironmentVariable("LANGUAGE").section(':', 0, 0);
  return first.isEmpty() ? locale : first;
}

QString ManualPath(const QString& language) { return ManualIndex(ManualFolder(), language); }
