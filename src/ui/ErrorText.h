#pragma once

#include <QString>

#include <exception>

class FileError;
class PictureError;
enum class NameProblem;

// The sentences the user reads for the errors the lower layers report as values.
QString errorText(const FileError& error);
QString errorText(const PictureError& error);
// Any error that leaves a handler: the two above by their values, any other by its what(),
// which is then a sentence for the user already (UTF-8).
QString errorText(const std::exception& error);
// What the user reads for a failure that carries no words of its own.
QString unknownErrorText();
// Why a name typed for an entry was refused.
QString nameProblemText(NameProblem problem);
