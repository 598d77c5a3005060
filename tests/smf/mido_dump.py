#!/usr/bin/python3
"""Prints the events of a MIDI file as an independent reader sees them, one line per event:
"<track> <time in ticks at 480 per quarter note> <event bytes in hex>"."""
import sys

import mido


def varlen(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return groups


def event_bytes(message):
    if message.type == 'sysex':
        data = list(message.data) + [0xF7]
        return [0xF0] + varlen(len(data)) + data
    return message.bytes()


def main(path):
    midi = mido.MidiFile(path)
    factor = 480 / midi.ticks_per_beat
    for number, track in enumerate(midi.tracks):
        ticks = 0
        for message in track:
            ticks += message.time
            text = ' '.join('%02X' % byte for byte in event_bytes(message))
            print(number, int(ticks * factor), text)


if __name__ == '__main__':
    main(sys.argv[1])
