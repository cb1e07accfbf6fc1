#pragma once

#include "app/shell/Shell.h"

// The program's document: it holds nothing, so a save writes an empty file and an open
// reads nothing. Nothing ever marks it modified, so closing never asks to save it.
class CZarvexDoc : public shell::Document {
public:
    CZarvexDoc() = default;
    ~CZarvexDoc() override = default;

    void Serialize(shell::Archive& archive) override;
};
