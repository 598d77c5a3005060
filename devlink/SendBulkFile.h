#pragma once

// What a single item sent from a bulk file is (CLumo8Link::SendBulkItem).
enum class BulkItemKind { Song = 0, Pattern = 1 };

