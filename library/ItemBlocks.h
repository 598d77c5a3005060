#pragma once
// An item's identity is its content wherever it was stored: the blocks with the slot number (byte
// 7 of the address) set to 0, the checksum moved along with it, hashed.

#include <cstdint>
#include <string>
#include <vector>

#include "LibraryItem.h"

// Sets byte 7 of a message to `slot` (0-based) and moves its checksum by the same amount, so a
// right checksum stays right and a wrong one stays wrong by as much as before; moving it back gives
// the same bytes. Messages shorter than a whole block carry no checksum and only get the new byte 7.
void MoveBlockToSlot(std::vector<uint8_t>& message, uint8_t slot);

// The blocks as one byte string: each message's length (1 byte, at most 208) and its bytes.
std::vector<uint8_t> PackItemBlocks(const CItemBlocks& blocks);
// False when the bytes do not hold whole messages.
bool UnpackItemBlocks(const uint8_t* bytes, size_t size, CItemBlocks& blocks);

// The lower-case hex SHA-256 of the packed blocks.
std::string ItemContentHash(const std::vector<uint8_t>& packedBlocks);
