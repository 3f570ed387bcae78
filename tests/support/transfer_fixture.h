// A library window for the transfer block tests, and the records of a block.
#pragma once

#include "support/edit_fixture.h"

#include "model/transfer_block.h"

#include <cstring>
#include <vector>

class TransferFixture : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        window_ = OpenLibrary();
        list_ = Instance(window_)->items;
    }
    static std::vector<TransferRecord> Records(Handle block) {
        std::vector<TransferRecord> out(static_cast<size_t>(HostGetHandleSize(block)) / sizeof(TransferRecord));
        if (!out.empty()) std::memcpy(out.data(), HostHandlePtr(block), out.size() * sizeof(TransferRecord));
        return out;
    }
    HWND window_ = 0;
    Handle list_ = 0;
};
