#pragma once
// Where Help finds the manual: the shipped folder share/lumodesk/manual, holding the English pages
// and beside them one folder per translated language (ja/), whose pages share the English pictures.

#include <QString>

// The shipped manual's folder: share/lumodesk/manual beside the program's folder (in the build
// tree), or two folders up (an installation's libexec/lumodesk/). Empty when it is in neither place.
QString ManualFolder();

// The first page to show for `language` ("ja", "ja_JP.UTF-8", "en", "C", ...): the language's own
// folder when the manual has one, else the English page. Empty when `folder` holds no manual.
QString ManualIndex(const QString& folder, const QString& language);

// The language the program's texts are in: the text catalogue's choice from the user's languages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on POSIX), "en" when it has none for them.
QString ManualLanguage();

// ManualIndex(ManualFolder(), language).
QString ManualPath(const QString& language);
