"""Prints the events of a format 0 MIDI file as read by mido, one per line: "tick: HEX BYTES".

System Exclusive is printed as it stands in the file (F0, length, data, F7) so that the lines
can be compared with the program's own view of the events.
"""
import sys

import mido


def varlen(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return groups


def main(path):
    midi = mido.MidiFile(path)
    print(f"format {midi.type} tracks {len(midi.tracks)} division {midi.ticks_per_beat}")
    tick = 0
    for message in midi.tracks[0]:
        tick += message.time
        if message.type == "sysex":
            data = list(message.data)
            raw = [0xF0] + varlen(len(data) + 1) + data + [0xF7]
        else:
            raw = message.bytes()
        print(f"{tick}:" + "".join(f" {b:02X}" for b in raw))


if __name__ == "__main__":
    main(sys.argv[1])
