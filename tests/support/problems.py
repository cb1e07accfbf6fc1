"""The tally of an end-to-end check script: every check that fails is noted and the run goes on,
so that one run shows every problem; the report prints them and gives the exit status."""


class Problems:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition

    def report(self):
        for message in self.messages:
            print(message)
        print('%d problems' % len(self.messages))
        return 1 if self.messages else 0
