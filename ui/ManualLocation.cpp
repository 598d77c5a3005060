#include "ManualLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "TextCatalogue.h"
#include "UserLanguages.h"

namespace {

// "ja_JP.UTF-8" and "ja@x" are Japanese; the folder is named by the language alone.
QString LanguageCode(const QString& language) {
  QString code = language.section('.', 0, 0).section('@', 0, 0).section('_', 0, 0).section('-', 0, 0);
  return code.toLower();
}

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
  // The catalogue's own choice from the user's languages, so the manual is in the language the
  // texts are. Once the window's start picks its texts with ShowTextsIn, ShownCatalogue() is it.
  return QString::fromUtf8(CatalogueForLanguages(UserLanguages()).Language());
}

QString ManualPath(const QString& language) { return ManualIndex(ManualFolder(), language); }
