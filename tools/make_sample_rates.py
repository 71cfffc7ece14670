#!/usr/bin/env python3
"""Writes the sample ZR rate family into data/.

Only the standard prices below are chosen by hand. The shortcut cells of every
block and step are derived from them, so that the shortcut method bills the
same as the standard method up to the per-line rounding of the standard bill.

With --proposed it writes the proposed copy of the family instead (the
worked rate-change example of `torve impact`): the same files with the few
prices of PROPOSED_CHANGES changed, into data/proposed/ by default.

Usage: tools/make_sample_rates.py [--proposed] [output directory]
"""

import sys
from decimal import Decimal as D
from pathlib import Path

# Block-1 step limits (cumulative kWh) of the standard method; the last step
# takes all the rest.
STEP_LIMITS = {
    1: [D(25), D(3000)],
    2: [D(3000), D(10000)],
    3: [D(3000), D(10000), D(200000)],
}

# Shortcut size classes: the largest energy (block 1) or demand (blocks 2 to 4)
# of steps 1 to 3; step 4 takes the rest.
ENERGY_CLASS_TOP = {1: [25, 3000, 10000], 2: [3000, 10000, 200000], 3: [3000, 10000, 200000]}
DEMAND_CLASS_TOP = [15, 50, 1000]

RATES = {
    1: dict(
        file="ZRSMALL.DAT", name="Small", note="Commercial, under 32 kW",
        excess_reactive=D("1.10"), min_bill_demand=D("3.00"), min_bill_allowance=D(5),
        base_charge=D("15.00"),
        step_prices=[D("0.1350"), D("0.1140"), D("0.1060")],
        block_prices=[D("0.0960"), D("0.0890"), D("0.0850")],
    ),
    2: dict(
        file="ZRMEDIUM.DAT", name="Medium", note="Commercial, 30 to 525 kW",
        excess_reactive=D("0.95"), min_bill_demand=D("4.25"), min_bill_allowance=D(30),
        base_charge=D("45.00"),
        step_prices=[D("0.0980"), D("0.0890"), D("0.0840")],
        block_prices=[D("0.0720"), D("0.0610"), D("0.0560")],
    ),
    3: dict(
        file="ZRLARGE.DAT", name="Large", note="Commercial, 500 kW and over",
        excess_reactive=D("0.85"), min_bill_demand=D("5.10"), min_bill_allowance=D(500),
        base_charge=D("95.00"),
        step_prices=[D("0.0890"), D("0.0810"), D("0.0760"), D("0.0710")],
        block_prices=[D("0.0640"), D("0.0560"), D("0.0510")],
    ),
}

HLF = dict(
    file="ZRHLF.DAT", name="HLF", note="High load factor, 10000 kW and over",
    excess_reactive=D("0.80"), min_bill_demand=D("6.00"), min_bill_allowance=D(10000),
    base_charge=D("850.00"), demand_price=D("9.75"), energy_price=D("0.0415"),
)

FUEL = dict(file="FCR2026.DAT", name="FCR-26", rate=D("0.0185"))
ADJUSTMENTS = [
    dict(file="RA-1.DAT", name="Efficiency credit", percent=D("1.5")),
    dict(file="RA-0.DAT", name="None", percent=D(0)),
]
CATALOGUE = "FILZR.DAT"
HEADER = "Effective January 2026"

# The proposed family: Medium's first block dearer by 0.4 cents a kWh and its
# fourth block cheaper by 0.8 cents, Small's base charge up by $2.50.
PROPOSED_CHANGES = [
    (RATES[2], "step_prices", [D("0.1020"), D("0.0930"), D("0.0880")]),
    (RATES[2], "block_prices", [D("0.0720"), D("0.0610"), D("0.0480")]),
    (RATES[1], "base_charge", D("17.50")),
]
PROPOSED_HEADER = "Proposed January 2027"


def number(value):
    return "{:f}".format(value.normalize())


def step_price(rate, step):
    """Energy price of block-1 step 1..4; steps past the rate's last repeat it."""
    prices = RATES[rate]["step_prices"]
    return prices[min(step, len(prices)) - 1]


def first_block_cost(rate, kwh):
    """Block-1 charge of the standard method as (fixed amount, price per kWh):
    cost = fixed + kwh * price on the step that kwh falls in."""
    limits = STEP_LIMITS[rate]
    fixed, lower = D(0), D(0)
    for step, upper in enumerate(limits, start=1):
        if kwh <= upper:
            return fixed - lower * step_price(rate, step), step_price(rate, step)
        fixed += (upper - lower) * step_price(rate, step)
        lower = upper
    last = len(limits) + 1
    return fixed - lower * step_price(rate, last), step_price(rate, last)


def class_representative(tops, step):
    """A value inside size class 'step' (1..4) of the given class tops."""
    return tops[step - 1] if step <= 3 else tops[2] + 1


def shortcut_cells(rate):
    """(fixed, demand price, energy price) for every block 1..4, step 1..4.

    Block 1 (energy within 200 kWh per kW): the bill is base + the block-1 cost
    of the energy. Block b > 1: block 1 is full at 200 kWh per kW, blocks 2 to
    b-1 are full, block b holds the rest, so the bill is linear in the demand
    and the energy with the coefficients below."""
    prices = RATES[rate]
    base = prices["base_charge"]
    q = [None, None] + prices["block_prices"]  # q[2..4]
    cells = {}
    for step in range(1, 5):
        energy = D(class_representative(ENERGY_CLASS_TOP[rate], step))
        fixed, price = first_block_cost(rate, energy)
        cells[(1, step)] = (base + fixed, D(0), price)
        demand = D(class_representative(DEMAND_CLASS_TOP, step))
        fixed, price = first_block_cost(rate, 200 * demand)
        for block in range(2, 5):
            demand_price = 200 * price + sum(200 * q[b] for b in range(2, block)) \
                - 200 * (block - 1) * q[block]
            cells[(block, step)] = (base + fixed, demand_price, q[block])
    return cells


BLOCK_LABELS = [
    "Block 1: first 200 kWh per kW",
    "Block 2: next 200 kWh per kW",
    "Block 3: next 200 kWh per kW",
    "Block 4: over 600 kWh per kW",
]


def rate_file(rate):
    prices = RATES[rate]
    lines = [
        '"{}","{}","{}"'.format(HEADER, prices["name"], prices["note"]),
        ",".join(number(prices[k]) for k in ("excess_reactive", "min_bill_demand",
                                           "min_bill_allowance")),
    ]
    cells = shortcut_cells(rate)
    for block in range(1, 5):
        lines.append('"{}"'.format(BLOCK_LABELS[block - 1]))
        for step in range(1, 5):
            lines.append(",".join(number(v) for v in cells[(block, step)]))
    return lines


def hlf_file():
    return [
        '"{}","{}","{}"'.format(HEADER, HLF["name"], HLF["note"]),
        ",".join(number(HLF[k]) for k in ("excess_reactive", "min_bill_demand",
                                          "min_bill_allowance")),
        '"Base charge, demand price, energy price",{},{},{}'.format(
            number(HLF["base_charge"]), number(HLF["demand_price"]),
            number(HLF["energy_price"])),
    ]


def main():
    global HEADER
    arguments = sys.argv[1:]
    data = Path(__file__).resolve().parent.parent / "data"
    if arguments[:1] == ["--proposed"]:
        arguments = arguments[1:]
        data = data / "proposed"
        HEADER = PROPOSED_HEADER
        for prices, key, value in PROPOSED_CHANGES:
            prices[key] = value
    out = Path(arguments[0]) if arguments else data
    out.mkdir(parents=True, exist_ok=True)
    files = {}
    for rate in RATES:
        files[RATES[rate]["file"]] = rate_file(rate)
    files[HLF["file"]] = hlf_file()
    files[FUEL["file"]] = [
        '"Fuel cost recovery","{}"'.format(HEADER),
        '"{}","Dollars per kWh",{}'.format(FUEL["name"], number(FUEL["rate"])),
    ]
    for adjustment in ADJUSTMENTS:
        files[adjustment["file"]] = [
            '"Rate adjustment","{}"'.format(HEADER),
            '"{}","Percent of the subtotal",{}'.format(adjustment["name"],
                                                      number(adjustment["percent"])),
        ]
    names = [RATES[r]["file"] for r in RATES] + [HLF["file"], FUEL["file"]] + \
        [a["file"] for a in ADJUSTMENTS]
    files[CATALOGUE] = ['"{}"'.format(n) for n in names]
    for name, lines in files.items():
        (out / name).write_bytes(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
